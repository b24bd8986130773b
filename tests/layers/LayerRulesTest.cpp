// The library order of src/: a folder includes only its own headers and those
// of lower libraries, and no two folders include each other, directly or round
// a loop. Libraries of one rank (lookup and station, cluster and digimode,
// awards and contest) are siblings and stay apart. Inside a folder, too, no
// two files depend on each other round a loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::map<std::string, int> kRank = {
    {"platform", 0}, {"core", 1},    {"data", 2},    {"widgets", 3}, {"reference", 4},
    {"logbook", 5},  {"lookup", 6},  {"station", 6}, {"cluster", 7}, {"digimode", 7},
    {"awards", 8},   {"contest", 8}, {"app", 9},
};

struct Include {
    std::string fromFile;   // relative to src/
    std::string targetFile; // as written, relative to src/
};

std::string LibraryOf(const std::string& path) {
    return path.substr(0, path.find('/'));
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<Include> ProjectIncludes(const fs::path& src) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        const std::string from = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line))
            if (std::regex_search(line, match, include) && fs::exists(src / match[1].str()))
                found.push_back({from, match[1].str()});
    }
    return found;
}

// A header and its source file are one unit: "app/NewQsoPanel".
std::string UnitOf(const std::string& path) {
    return path.substr(0, path.rfind('.'));
}

// Nodes on a loop of the edges, each loop once as "a -> b -> a".
std::vector<std::string> Cycles(const std::map<std::string, std::set<std::string>>& edges) {
    std::vector<std::string> cycles;
    std::map<std::string, int> state; // 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        state[node] = 1;
        path.push_back(node);
        if (const auto it = edges.find(node); it != edges.end())
            for (const std::string& next : it->second) {
                if (state[next] == 1) {
                    std::string cycle;
                    for (auto p = std::find(path.begin(), path.end(), next); p != path.end(); ++p)
                        cycle += *p + " -> ";
                    cycles.push_back(cycle + next);
                } else if (state[next] == 0) {
                    visit(next);
                }
            }
        path.pop_back();
        state[node] = 2;
    };
    for (const auto& [node, targets] : edges)
        if (state[node] == 0)
            visit(node);
    return cycles;
}

} // namespace

TEST(LayerRules, EveryFolderIsALibraryOfTheOrder) {
    for (const auto& entry : fs::directory_iterator(VORNIK_SOURCE_DIR "/src")) {
        if (entry.is_directory()) {
            EXPECT_TRUE(kRank.count(entry.path().filename().string())) << entry.path();
        }
    }
}

TEST(LayerRules, NoLibraryIncludesAHigherOrSiblingOne) {
    for (const Include& inc : ProjectIncludes(VORNIK_SOURCE_DIR "/src")) {
        const std::string from = LibraryOf(inc.fromFile);
        const std::string to = LibraryOf(inc.targetFile);
        if (from == to || !kRank.count(from) || !kRank.count(to))
            continue;
        EXPECT_LT(kRank.at(to), kRank.at(from)) << inc.fromFile << " includes " << inc.targetFile;
    }
}

// A header that includes nothing of the project (a library's logging category)
// ties its includers to no code of its folder, so it closes no loop.
TEST(LayerRules, NoIncludeLoopBetweenFolders) {
    const std::vector<Include> includes = ProjectIncludes(VORNIK_SOURCE_DIR "/src");
    std::set<std::string> dependent;
    for (const Include& inc : includes)
        dependent.insert(inc.fromFile);
    std::map<std::string, std::set<std::string>> edges;
    for (const Include& inc : includes) {
        const std::string from = FolderOf(inc.fromFile);
        const std::string to = FolderOf(inc.targetFile);
        if (from != to && dependent.count(inc.targetFile))
            edges[from].insert(to);
    }
    for (const std::string& cycle : Cycles(edges))
        ADD_FAILURE() << "include loop: " << cycle;
}

// A unit (a header with its source) that includes another depends on it; a
// window's part that includes the window while the window includes the part
// closes a loop, however the files are spread over folders.
TEST(LayerRules, NoIncludeLoopBetweenFiles) {
    std::map<std::string, std::set<std::string>> edges;
    for (const Include& inc : ProjectIncludes(VORNIK_SOURCE_DIR "/src")) {
        const std::string from = UnitOf(inc.fromFile);
        const std::string to = UnitOf(inc.targetFile);
        if (from != to)
            edges[from].insert(to);
    }
    for (const std::string& cycle : Cycles(edges))
        ADD_FAILURE() << "include loop: " << cycle;
}
