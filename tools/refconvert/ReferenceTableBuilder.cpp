#include "ReferenceTableBuilder.h"

#include "MaskText.h"
#include "reference/ReferenceFields.h"
#include "reference/ReferenceSchemas.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

QString Zone(int zone) {
    return QString::number(zone).rightJustified(2, '0');
}

QString LatitudeText(double v) {
    return QString::number(std::fabs(v), 'f', 2) + (v < 0 ? 'S' : 'N');
}
QString LongitudeText(double v) {
    return QString::number(std::fabs(v), 'f', 2) + (v < 0 ? 'W' : 'E');
}

// "3D2/c" of the country file and "7J1(O)" of the area tables are stored as
// "3D2[C]" and "7J1[O]".
QString StoredPrefix(QString prefix) {
    prefix = prefix.toUpper();
    const qsizetype slash = prefix.indexOf('/');
    if (slash > 0)
        return prefix.left(slash) + '[' + prefix.mid(slash + 1) + ']';
    prefix.replace('(', '[').replace(')', ']');
    return prefix;
}

// Leading literal characters of a mask ("UA9" of "UA9[A-B]").
QString LeadingLiteral(const QString& mask) {
    QString text;
    for (QChar c : mask) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')))
            break;
        text += c;
    }
    return text;
}

// The area name without the parts that tell a kind of station or licence
// ("Scotland, Full License" gives "Scotland").
QString PlaceName(const QString& name) {
    static const QRegularExpression kind(
        QStringLiteral("special|contest|club|guest|licen[cs]e|class|event|anniversary|novice|beacon|repeater|"
                       "station|operator|"
                       "expedition|jubilee|olympic|award|centenary|celebrat|festival"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList kept;
    for (const QString& part : name.split(QStringLiteral(", ")))
        if (kept.isEmpty() || !kind.match(part).hasMatch())
            kept.append(part);
    return kept.join(QStringLiteral(", "));
}

bool Parse(const QString& mask, std::vector<PatternSequence>& out) {
    return CallPattern::Parse(mask, out);
}

} // namespace

ReferenceTableBuilder::ReferenceTableBuilder(Sources sources) : sources_(std::move(sources)) {}

void ReferenceTableBuilder::Build() {
    for (const CqrlogRow& r : sources_.Countries) {
        nameByDxcc_.insert(r.DXCC, r.Name);
        if (r.StartDate.isValid())
            startByDxcc_.insert(r.DXCC, r.StartDate);
    }
    for (const CtyEntity& e : sources_.Entities) {
        if (!e.WaeOnly && e.DXCC > 0) {
            arrlByDxcc_.insert(e.DXCC, StoredPrefix(e.Prefix));
            for (const CtyToken& t : e.Tokens)
                if (!t.Exact && !countryPrefixDxcc_.contains(t.Text))
                    countryPrefixDxcc_.insert(t.Text, e.DXCC);
        }
        if (e.DXCC <= 0)
            continue;
        for (const CtyToken& t : e.Tokens) {
            if (t.Exact)
                continue;
            EntityPrefix prefix;
            prefix.Literal = t.Text;
            prefix.DXCC = e.DXCC;
            if (t.CQZone >= 0 || t.ITUZone >= 0) {
                prefix.HasZones = true;
                prefix.CQZone = Zone(t.CQZone >= 0 ? t.CQZone : e.CQZone);
                prefix.ITUZone = Zone(t.ITUZone >= 0 ? t.ITUZone : e.ITUZone);
            }
            entityPrefixes_.append(prefix);
        }
    }
    std::stable_sort(
        entityPrefixes_.begin(), entityPrefixes_.end(),
        [](const EntityPrefix& a, const EntityPrefix& b) { return a.Literal.size() < b.Literal.size(); });
    for (const CqrlogRow& r : sources_.Deleted)
        if (!arrlByDxcc_.contains(r.DXCC) && !r.Masks.isEmpty())
            arrlByDxcc_.insert(r.DXCC, StoredPrefix(r.Masks.first()));
    BuildCountries();
    BuildProvinces();
    BuildUniqueCalls();
}

ReferenceTableBuilder::Place ReferenceTableBuilder::EntityPlace(const CtyEntity& e, const CtyToken* t) const {
    Place p;
    p.Name = e.Name;
    p.Continent = t && !t->Continent.isEmpty() ? t->Continent : e.Continent;
    p.CQZone = Zone(t && t->CQZone >= 0 ? t->CQZone : e.CQZone);
    p.ITUZone = Zone(t && t->ITUZone >= 0 ? t->ITUZone : e.ITUZone);
    p.Latitude = LatitudeText(t && t->HasPosition ? t->Latitude : e.Latitude);
    p.Longitude = LongitudeText(t && t->HasPosition ? t->Longitude : e.Longitude);
    p.TimeDiff = t && t->HasTimeOffset ? t->TimeDiff : e.TimeDiff;
    return p;
}

bool ReferenceTableBuilder::Overrides(const CtyEntity& e, const CtyToken& t) const {
    return (t.CQZone >= 0 && t.CQZone != e.CQZone) || (t.ITUZone >= 0 && t.ITUZone != e.ITUZone) ||
           (!t.Continent.isEmpty() && t.Continent != e.Continent) || (t.HasPosition) ||
           (t.HasTimeOffset && t.TimeDiff != e.TimeDiff);
}

QList<ReferenceTableBuilder::Draft> ReferenceTableBuilder::SplitByLength(const QList<Draft>& drafts) const {
    QList<Draft> rows;
    for (const Draft& d : drafts) {
        QMap<int, Draft> byLength;
        for (const PatternSequence& s : d.Sequences) {
            const int length = static_cast<int>(s.Positions.size());
            auto it = byLength.find(length);
            if (it == byLength.end()) {
                Draft part = d;
                part.Sequences.clear();
                part.Regexes.clear();
                part.Length = length;
                it = byLength.insert(length, part);
            }
            it->Sequences.push_back(s);
        }
        // An entity known only by whole calls keeps a row without masks, so
        // its DXCC number and prefix are still in the table.
        if (!d.Regexes.isEmpty() || d.Sequences.empty()) {
            Draft part = d;
            part.Sequences.clear();
            part.Length = 0;
            byLength.insert(0, part); // expressions of no fixed length go last
        }
        for (auto it = byLength.end(); it != byLength.begin();) {
            --it;
            rows.append(*it);
        }
    }
    return rows;
}

void ReferenceTableBuilder::SortRows(QList<Draft>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const Draft& a, const Draft& b) {
        if (a.Length != b.Length)
            return a.Length > b.Length;
        if (a.Rank != b.Rank)
            return a.Rank < b.Rank;
        if (a.Tier != b.Tier)
            return a.Tier < b.Tier;
        return a.Order < b.Order;
    });
}

// Whether the country table, without this prefix among its masks, would not
// give the prefix itself its entity: no shorter prefix of the country file
// names that entity first.
bool ReferenceTableBuilder::NamesItsEntityAlone(const QString& prefix) const {
    const int own = countryPrefixDxcc_.value(prefix);
    for (qsizetype length = prefix.size() - 1; length > 0; --length) {
        const auto it = countryPrefixDxcc_.constFind(prefix.left(length));
        if (it != countryPrefixDxcc_.constEnd())
            return *it != own;
    }
    return true;
}

void ReferenceTableBuilder::BuildCountries() {
    QList<Draft> drafts;
    int order = 0;
    for (const CtyEntity& e : sources_.Entities) {
        if (e.WaeOnly)
            continue;
        if (e.DXCC <= 0) {
            notes_.append(QStringLiteral("Country file entity %1 (%2) has no DXCC number; skipped")
                              .arg(e.Prefix, e.Name));
            continue;
        }
        Draft d;
        d.Where = EntityPlace(e, nullptr);
        d.ARRLPrefix = StoredPrefix(e.Prefix);
        d.DXCC = e.DXCC;
        d.Status = QStringLiteral("Active");
        d.StartDate = startByDxcc_.value(e.DXCC);
        d.Rank = 0;
        d.Order = order++;
        for (const CtyToken& t : e.Tokens) {
            // Whole calls go to the unique calls, prefixes with zones of their
            // own to the provinces; the country row keeps those only where no
            // shorter prefix names the entity, so that a portable part such
            // as "VY1" still counts as a country.
            if (t.Exact || (Overrides(e, t) && !NamesItsEntityAlone(t.Text)))
                continue;
            std::vector<PatternSequence> seq;
            if (Parse(MaskText::FromLiteral(t.Text), seq)) {
                d.Sequences.insert(d.Sequences.end(), seq.begin(), seq.end());
                currentLiterals_.append(t.Text);
            }
        }
        // Prefixes that all carry their own zones still name the entity.
        if (d.Sequences.empty()) {
            for (const CtyToken& t : e.Tokens)
                if (!t.Exact)
                    currentLiterals_.append(t.Text);
        }
        drafts.append(d);
    }
    for (const CqrlogRow& r : sources_.Deleted) {
        Draft d;
        d.Where = {r.Name, r.Continent, r.CQZone, r.ITUZone, r.Latitude, r.Longitude, r.TimeDiff};
        d.ARRLPrefix = r.Masks.isEmpty() ? QString() : StoredPrefix(r.Masks.first());
        d.DXCC = r.DXCC;
        d.Status = QStringLiteral("Deleted");
        d.StartDate = r.StartDate;
        d.EndDate = r.EndDate;
        // In its period a deleted entity owns its masks, ahead of a current
        // entity that names no start date.
        d.Rank = -1;
        d.Order = order++;
        // "(X)" only tells apart entities of one prefix; where the row has
        // plain masks too, those are enough. Where it has none, the bare prefix
        // is shared with a current entity, which then keeps it.
        QStringList masks;
        for (const QString& m : r.Masks)
            if (!m.contains('('))
                masks.append(m);
        if (masks.isEmpty()) {
            d.Rank = 1;
            for (const QString& m : r.Masks)
                masks.append(QString(m).remove(QRegularExpression(QStringLiteral("\\(.*\\)"))));
        }
        for (const QString& m : masks) {
            std::vector<PatternSequence> seq;
            if (Parse(MaskText::FromAreaMask(m), seq))
                d.Sequences.insert(d.Sequences.end(), seq.begin(), seq.end());
            else
                notes_.append(
                    QStringLiteral("Deleted entity %1: mask %2 not understood; skipped").arg(r.Name, m));
        }
        drafts.append(d);
    }
    countryRows_ = SplitByLength(drafts);
    SortRows(countryRows_);
    // Longest prefixes first, so carving works from the most specific.
    std::sort(currentLiterals_.begin(), currentLiterals_.end());
    currentLiterals_.erase(std::unique(currentLiterals_.begin(), currentLiterals_.end()),
                           currentLiterals_.end());
    country_ = AdoXmlTable(ReferenceSchemas::CountryColumns());
    WriteRows(countryRows_, country_, false);
}

// The calls of a current subdivision that the country file leaves to its
// own entity (or to none), with the zones the country file names for them
// where it names any: a part comes back split by zones, or not at all.
// Prefixes are taken shortest first, so each one decides for its calls
// until a longer one does.
QList<ReferenceTableBuilder::Draft> ReferenceTableBuilder::FollowCountryFile(const Draft& part) const {
    if (!ReferenceFields::ValidOn(part.StartDate, part.EndDate, sources_.Today))
        return {part};
    // What a prefix says of its calls: another entity's ("-"), the row's own
    // zones (empty) or zones of its own.
    const QString ownZones = part.Where.CQZone + '/' + part.Where.ITUZone;
    auto verdict = [&](const EntityPrefix& p) {
        if (p.DXCC != part.DXCC)
            return QStringLiteral("-");
        const QString zones = p.HasZones ? p.CQZone + '/' + p.ITUZone : QString();
        return zones == ownZones ? QString() : zones;
    };
    struct Piece {
        PatternSequence Calls;
        QString Verdict;
    };
    std::vector<Piece> pieces;
    for (const PatternSequence& s : part.Sequences)
        pieces.push_back({s, QString()});
    for (const EntityPrefix& p : entityPrefixes_) {
        const QString says = verdict(p);
        std::vector<Piece> next;
        for (Piece& piece : pieces) {
            const auto within = piece.Verdict == says ? std::vector<PatternSequence>{}
                                                      : MaskText::Within(piece.Calls, p.Literal);
            if (within.empty()) {
                next.push_back(std::move(piece));
                continue;
            }
            for (const PatternSequence& s : MaskText::Without(piece.Calls, p.Literal))
                next.push_back({s, piece.Verdict});
            next.push_back({within.front(), says});
        }
        pieces = std::move(next);
    }
    QMap<QString, Draft> byZones;
    for (const Piece& piece : pieces) {
        if (piece.Verdict == QLatin1String("-"))
            continue;
        const QString zones = piece.Verdict.isEmpty() ? ownZones : piece.Verdict;
        auto it = byZones.find(zones);
        if (it == byZones.end()) {
            Draft zoned = part;
            zoned.Sequences.clear();
            zoned.Where.CQZone = zones.section('/', 0, 0);
            zoned.Where.ITUZone = zones.section('/', 1, 1);
            it = byZones.insert(zones, zoned);
        }
        it->Sequences.push_back(piece.Calls);
    }
    return byZones.values();
}

void ReferenceTableBuilder::BuildProvinces() {
    QList<Draft> drafts;
    int order = 0;
    // Subdivisions of the area table: rows whose name is more than the entity's.
    for (const CqrlogRow& r : sources_.Areas) {
        const QString entity = nameByDxcc_.value(r.DXCC);
        if (r.DXCC <= 0 || entity.isEmpty() || r.Name.contains(QStringLiteral("no DXCC credit")))
            continue;
        const QString place = PlaceName(r.Name);
        if (place == entity ||
            !(place.contains(',') || place.contains('(') || place.contains(QStringLiteral(" - "))))
            continue; // the entity itself, or only a kind of station or licence
        Draft d;
        d.Where = {place, r.Continent, r.CQZone, r.ITUZone, r.Latitude, r.Longitude, r.TimeDiff};
        d.ARRLPrefix = arrlByDxcc_.value(r.DXCC);
        d.DXCC = r.DXCC;
        d.StartDate = r.StartDate;
        d.EndDate = r.EndDate;
        d.Rank = 0;
        d.Order = order++;
        for (const QString& m : r.Masks) {
            // Masks with a "/" part describe suffixed calls, which the look-up
            // has already reduced to their portable form.
            if (m.contains('/'))
                continue;
            std::vector<PatternSequence> seq;
            if (!Parse(MaskText::FromAreaMask(m), seq)) {
                notes_.append(QStringLiteral("Area %1: mask %2 not understood; skipped").arg(r.Name, m));
                continue;
            }
            d.Sequences.insert(d.Sequences.end(), seq.begin(), seq.end());
        }
        if (d.Sequences.empty())
            continue;
        d.Prefix = LeadingLiteral(MaskText::FromSequence(d.Sequences.front()));
        if (d.Prefix.isEmpty())
            d.Prefix = MaskText::FromSequence(d.Sequences.front());
        drafts.append(d);
    }
    // Prefixes of the country file with zones, position or offset of their own,
    // and the prefixes of entities that count only for one award (Sicily).
    for (const CtyEntity& e : sources_.Entities) {
        const int dxcc = e.DXCC;
        QMap<QString, Draft> groups;
        for (const CtyToken& t : e.Tokens) {
            if (t.Exact || (!e.WaeOnly && !Overrides(e, t)))
                continue;
            const Place p = EntityPlace(e, &t);
            const QString key =
                p.Continent + p.CQZone + p.ITUZone + p.Latitude + p.Longitude + QString::number(p.TimeDiff);
            auto it = groups.find(key);
            if (it == groups.end()) {
                Draft d;
                d.Where = p;
                d.Prefix = t.Text;
                d.ARRLPrefix = arrlByDxcc_.value(dxcc);
                d.DXCC = dxcc;
                d.StartDate = startByDxcc_.value(dxcc);
                d.Rank = 1;
                d.Order = order++;
                it = groups.insert(key, d);
            }
            std::vector<PatternSequence> seq;
            if (Parse(MaskText::FromLiteral(t.Text), seq))
                it->Sequences.insert(it->Sequences.end(), seq.begin(), seq.end());
        }
        for (const Draft& d : groups)
            drafts.append(d);
    }
    // Rows keep the length and the tier of their masks as written while they
    // are narrowed.
    QList<Draft> parts = SplitByLength(drafts);
    PlaceNarrowMasksFirst(parts);
    CarveLongerPrefixes(parts);
    // A current subdivision keeps only the calls the country file leaves to
    // its own entity (or to none); a row left without masks is dropped.
    QList<Draft> followed;
    int emptied = 0;
    for (const Draft& part : parts) {
        const QList<Draft> kept = FollowCountryFile(part);
        emptied += kept.isEmpty();
        followed += kept;
    }
    if (emptied)
        notes_.append(QStringLiteral("%1 subdivision rows left out: the country file puts all their calls in "
                                     "another entity")
                          .arg(emptied));
    SortRows(followed);
    province_ = AdoXmlTable(ReferenceSchemas::ProvinceColumns());
    WriteRows(followed, province_, true);
}

// Province masks are asked before the country table: carve out of them the
// longer prefixes of the country file.
void ReferenceTableBuilder::CarveLongerPrefixes(QList<Draft>& parts) {
    int carved = 0;
    for (Draft& d : parts) {
        std::vector<PatternSequence> work = d.Sequences;
        for (const QString& literal : currentLiterals_) {
            std::vector<PatternSequence> next;
            for (const PatternSequence& s : work) {
                if (!s.AnchoredAtEnd && literal.size() > static_cast<qsizetype>(s.Positions.size()) &&
                    MaskText::MatchesStartOf(s, literal)) {
                    ++carved;
                    const auto pieces = MaskText::CarveOut(s, literal);
                    next.insert(next.end(), pieces.begin(), pieces.end());
                } else {
                    next.push_back(s);
                }
            }
            work = std::move(next);
        }
        d.Sequences = std::move(work);
    }
    if (carved)
        notes_.append(
            QStringLiteral("%1 province masks narrowed around longer country prefixes").arg(carved));
}

namespace {

// Whether every call that narrow matches is matched by wide.
bool Holds(const PatternSequence& wide, const PatternSequence& narrow) {
    const size_t length = wide.Positions.size();
    if (narrow.Positions.size() < length ||
        (wide.AnchoredAtEnd && (!narrow.AnchoredAtEnd || narrow.Positions.size() != length)))
        return false;
    for (size_t i = 0; i < length; ++i) {
        const CharSet& w = wide.Positions[i];
        const CharSet& n = narrow.Positions[i];
        if ((n.Low & ~w.Low) != 0 || (n.High & ~w.High) != 0)
            return false;
    }
    return true;
}

} // namespace

// Among area-table masks of one length, a mask that holds all calls of
// another place's narrower mask is tried after it: "VY1" (Yukon) before
// "V[X-Y]1" (Nova Scotia). Parts are split by the tier of their masks.
void ReferenceTableBuilder::PlaceNarrowMasksFirst(QList<Draft>& parts) {
    struct Mask {
        int Part;
        size_t Index;
        std::vector<int> Holds; // masks of other places it holds
        int Tier = -1;
    };
    std::vector<Mask> masks;
    // Masks by the characters their first position takes, for the search
    // of the masks that can hold a given one.
    QHash<int, QHash<char16_t, std::vector<int>>> byLengthAndFirst;
    for (int p = 0; p < parts.size(); ++p) {
        if (parts[p].Rank != 0)
            continue; // country-file rows come after the area rows of their length anyway
        for (size_t i = 0; i < parts[p].Sequences.size(); ++i) {
            const int m = static_cast<int>(masks.size());
            masks.push_back({p, i, {}});
            const PatternSequence& s = parts[p].Sequences[i];
            auto& byFirst = byLengthAndFirst[parts[p].Length];
            for (char16_t c = '0'; c <= 'Z'; ++c)
                if (!s.Positions.empty() && s.Positions.front().Contains(c))
                    byFirst[c].push_back(m);
        }
    }
    auto samePlace = [&](const Draft& a, const Draft& b) {
        return a.DXCC == b.DXCC && a.Where.Name == b.Where.Name && a.Where.CQZone == b.Where.CQZone &&
               a.Where.ITUZone == b.Where.ITUZone;
    };
    for (int n = 0; n < static_cast<int>(masks.size()); ++n) {
        const Draft& narrowPart = parts[masks[n].Part];
        const PatternSequence& narrow = narrowPart.Sequences[masks[n].Index];
        if (narrow.Positions.empty())
            continue;
        char16_t first = '0';
        while (first <= 'Z' && !narrow.Positions.front().Contains(first))
            ++first;
        for (int w : byLengthAndFirst[narrowPart.Length].value(first)) {
            const Draft& widePart = parts[masks[w].Part];
            const PatternSequence& wide = widePart.Sequences[masks[w].Index];
            if (w != n && !samePlace(widePart, narrowPart) && Holds(wide, narrow) && !Holds(narrow, wide))
                masks[w].Holds.push_back(n);
        }
    }
    // Tier: 0 for a mask that holds none, else one more than the highest it holds.
    std::function<int(int)> tier = [&](int m) {
        if (masks[m].Tier < 0) {
            int t = 0;
            for (int held : masks[m].Holds)
                t = std::max(t, tier(held) + 1);
            masks[m].Tier = t;
        }
        return masks[m].Tier;
    };
    QMap<std::pair<int, int>, Draft> tiered; // (part, tier)
    int moved = 0;
    for (int m = 0; m < static_cast<int>(masks.size()); ++m) {
        const int t = tier(m);
        moved += t > 0;
        auto it = tiered.find({masks[m].Part, t});
        if (it == tiered.end()) {
            Draft part = parts[masks[m].Part];
            part.Sequences.clear();
            part.Tier = t;
            it = tiered.insert({masks[m].Part, t}, part);
        }
        it->Sequences.push_back(parts[masks[m].Part].Sequences[masks[m].Index]);
    }
    if (moved == 0)
        return;
    QList<Draft> result;
    for (int p = 0; p < parts.size(); ++p) {
        if (parts[p].Rank != 0 || parts[p].Sequences.empty()) {
            result.append(parts[p]);
            continue;
        }
        for (auto it = tiered.lowerBound({p, 0}); it != tiered.end() && it.key().first == p; ++it)
            result.append(*it);
    }
    parts = std::move(result);
    notes_.append(QStringLiteral("%1 area masks placed after narrower masks of other places").arg(moved));
}

void ReferenceTableBuilder::BuildUniqueCalls() {
    struct Call {
        QString Callsign;
        Place Where;
        QString ARRLPrefix;
        int DXCC = 0;
        QDate StartDate;
        QDate EndDate;
        int Rank = 0; // dated calls, then the country file, then undated calls
    };
    QList<Call> calls;
    for (const CtyEntity& e : sources_.Entities)
        for (const CtyToken& t : e.Tokens)
            if (t.Exact)
                calls.append({t.Text, EntityPlace(e, &t), arrlByDxcc_.value(e.DXCC), e.DXCC, {}, {}, 1});
    for (const CqrlogRow& r : sources_.CallResolution) {
        const Place p{r.Name, r.Continent, r.CQZone, r.ITUZone, r.Latitude, r.Longitude, r.TimeDiff};
        const bool dated = r.StartDate.isValid() || r.EndDate.isValid();
        for (const QString& m : r.Masks) {
            if (!m.startsWith('=') || m.size() < 3) {
                notes_.append(
                    QStringLiteral("Call list line %1: \"%2\" is no whole call; skipped").arg(r.Line).arg(m));
                continue;
            }
            calls.append(
                {m.mid(1), p, arrlByDxcc_.value(r.DXCC), r.DXCC, r.StartDate, r.EndDate, dated ? 0 : 2});
        }
    }
    std::stable_sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) {
        if (a.Callsign != b.Callsign)
            return a.Callsign < b.Callsign;
        return a.Rank < b.Rank;
    });
    unique_ = AdoXmlTable(ReferenceSchemas::UniqueCallsColumns());
    const auto& cols = unique_.Columns();
    auto col = [&](const char* name) { return unique_.ColumnIndex(name); };
    Q_UNUSED(cols);
    for (const Call& c : calls) {
        const int row = unique_.AppendRow();
        const QString arrl = ReferenceFields::CleanArrlPrefix(c.ARRLPrefix);
        unique_.SetValue(row, col("id"), row + 1);
        unique_.SetValue(row, col("Callsign"), c.Callsign);
        unique_.SetValue(row, col("Country"), c.Where.Name);
        unique_.SetValue(row, col("Continent"), c.Where.Continent);
        unique_.SetValue(row, col("Prefix"), arrl);
        unique_.SetValue(row, col("ARRLPrefix"), arrl);
        unique_.SetValue(row, col("Latitude"), c.Where.Latitude);
        unique_.SetValue(row, col("Longitude"), c.Where.Longitude);
        unique_.SetValue(row, col("ITUZone"), c.Where.ITUZone);
        unique_.SetValue(row, col("CQZone"), c.Where.CQZone);
        unique_.SetValue(row, col("QSL"), QString());
        if (c.StartDate.isValid())
            unique_.SetValue(row, col("StartDate"), c.StartDate);
        if (c.EndDate.isValid())
            unique_.SetValue(row, col("EndDate"), c.EndDate);
        unique_.SetValue(row, col("DXCC"), c.DXCC);
    }
}

void ReferenceTableBuilder::WriteRows(const QList<Draft>& drafts, AdoXmlTable& table, bool province) {
    auto col = [&](const char* name) { return table.ColumnIndex(name); };
    for (const Draft& d : drafts) {
        QStringList masks = d.Regexes;
        for (const PatternSequence& s : MaskText::Merged(d.Sequences))
            masks.append(MaskText::FromSequence(s));
        const int row = table.AppendRow();
        table.SetValue(row, col("id"), row);
        table.SetValue(row, col("ARRLPrefix"), d.ARRLPrefix);
        table.SetValue(row, col("DXCC"), d.DXCC);
        table.SetValue(row, col("Continent"), d.Where.Continent);
        table.SetValue(row, col("Country"), d.Where.Name);
        table.SetValue(row, col("CQZone"), d.Where.CQZone);
        table.SetValue(row, col("ITUZone"), d.Where.ITUZone);
        table.SetValue(row, col("Latitude"), d.Where.Latitude);
        table.SetValue(row, col("Longitude"), d.Where.Longitude);
        table.SetValue(row, col("TimeDiff"), d.Where.TimeDiff);
        if (d.StartDate.isValid())
            table.SetValue(row, col("StartDate"), d.StartDate);
        if (d.EndDate.isValid())
            table.SetValue(row, col("EndDate"), d.EndDate);
        table.SetValue(row, col("PrefixList"), masks.join('|'));
        table.SetValue(row, col("Comment"), QStringLiteral("masks of %1 characters").arg(d.Length));
        if (province)
            table.SetValue(row, col("Prefix"), d.Prefix);
        else
            table.SetValue(row, col("Status"), d.Status);
    }
}
