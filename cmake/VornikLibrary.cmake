# vornik_library(NAME DEPS...): a static library of every source under the calling folder.
# src/ is the one include root, so every include names its folder.
function(vornik_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  target_compile_definitions(${name} PUBLIC VORNIK_SHARE_DIR="${VORNIK_SHARE_DIR}")
  vornik_precompile(${name})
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

# vornik_test(NAME LIBS...): one GoogleTest program of every source under the calling folder.
function(vornik_test name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/helper/")
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/common/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock Qt6::Test Qt6::Widgets)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests/common)
  target_compile_definitions(${name} PRIVATE VORNIK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/common/data"
                                             VORNIK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  vornik_precompile(${name})
  if(VORNIK_PRECOMPILED_HEADERS)
    # GoogleTest's headers weigh as much as Qt's in every test file.
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <QTest> <QSignalSpy>)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()
