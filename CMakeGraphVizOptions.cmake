# Options of `cmake --graphviz` (see scripts/library-graph.sh): the program's own libraries only.
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^test_" "_helper$" "^bench_" "^vornik_bench" "^vornik_refconvert$")
