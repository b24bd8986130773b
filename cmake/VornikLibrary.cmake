# vornik_library(NAME DEPS...): a static library of every source under the calling folder.
# src/ is the one include root, so every include names its folder.
function(vornik_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  vornik_precompile(${name})
endfunction()

# vornik_compile_apart(FILES...): sources of the calling folder compiled on their own when
# VORNIK_UNITY_BUILD joins the others into batches, because a file-local name of theirs (an anonymous
# namespace's constant, a macro of a system header) clashes with a neighbour's in one batch.
function(vornik_compile_apart)
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Qt's own headers are the bulk of every translation unit; precompile the ones the target uses.
function(vornik_precompile target)
  if(NOT VORNIK_PRECOMPILED_HEADERS)
    return()
  endif()
  set(headers <QString> <QStringList> <QList> <QVariant> <QDateTime> <QObject> <functional> <memory> <optional>
              <vector>)
  get_target_property(links ${target} LINK_LIBRARIES)
  string(JOIN ";" linked ${links})
  if(linked MATCHES "Qt6::Sql|vornik_(data|widgets|reference|logbook|app)")
    list(APPEND headers <QSqlDatabase> <QSqlQuery>)
  endif()
  if(linked MATCHES "Qt6::Widgets|vornik_(widgets|reference|logbook|app)")
    list(APPEND headers <QWidget> <QDialog> <QLabel> <QLineEdit> <QComboBox> <QTableView> <QHeaderView>
         <QVBoxLayout>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# vornik_test(NAME [SHARDS n] LIBS...): one GoogleTest program of every source under the calling folder.
# SHARDS splits a long-waiting program into n ctest entries that run side by side; each gets its own
# runtime folder, so programs the tests start never meet another shard's single-instance socket.
function(vornik_test name)
  cmake_parse_arguments(ARG "" "SHARDS" "" ${ARGN})
  set(libs ${ARG_UNPARSED_ARGUMENTS})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/helper/")
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/common/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${libs} GTest::gtest GTest::gmock Qt6::Test Qt6::Widgets)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests/common)
  target_compile_definitions(${name} PRIVATE VORNIK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/common/data"
                                             VORNIK_BINARY_DIR="${CMAKE_BINARY_DIR}"
                                             VORNIK_TEST_FONTCONFIG="${PROJECT_SOURCE_DIR}/tests/common/fonts/fonts.conf")
  vornik_precompile(${name})
  # Test code is glue around the libraries, which keep the build's optimisation; unoptimised, it
  # compiles in half the time.
  target_compile_options(${name} PRIVATE -O0)
  # Qt's waiting macros fail through GoogleTest in every test file.
  set(waits ${PROJECT_SOURCE_DIR}/tests/common/GtestQtWait.h)
  if(VORNIK_PRECOMPILED_HEADERS)
    # GoogleTest's headers weigh as much as Qt's in every test file.
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <QTest> <QSignalSpy> ${waits})
  else()
    target_compile_options(${name} PRIVATE -include ${waits})
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(test ${name})
    set(env "QT_QPA_PLATFORM=offscreen")
    if(ARG_SHARDS GREATER 1)
      set(test ${name}_${shard})
      list(APPEND env "GTEST_TOTAL_SHARDS=${ARG_SHARDS}" "GTEST_SHARD_INDEX=${shard}")
    endif()
    set(runtime ${CMAKE_CURRENT_BINARY_DIR}/runtime-${shard})
    file(MAKE_DIRECTORY ${runtime})
    file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    list(APPEND env "XDG_RUNTIME_DIR=${runtime}")
    if(VORNIK_SANITIZE)
      list(APPEND env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
    endif()
    add_test(NAME ${test} COMMAND ${name})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  endforeach()
endfunction()
