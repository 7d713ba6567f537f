# Included by tests/win/CMakeLists.txt after win_update exists: the open recorder,
# the local HTTPS server the update tests talk to, and the packaging test.
add_executable(open_recorder WIN32 "${PROJECT_SOURCE_DIR}/tools/open_recorder/open_recorder_win.cpp")
target_compile_definitions(open_recorder PRIVATE UNICODE _UNICODE)
target_link_options(open_recorder PRIVATE -static -municode)
add_dependencies(win_update open_recorder)
target_link_libraries(win_update PRIVATE crypt32)

set(update_server_dir "${CMAKE_CURRENT_BINARY_DIR}/update_server")
add_test(NAME update.server.start
  COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/test_server.sh" start "${update_server_dir}")
add_test(NAME update.server.stop
  COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/test_server.sh" stop "${update_server_dir}")
set_tests_properties(update.server.start PROPERTIES FIXTURES_SETUP update_server LABELS "win;wine")
set_tests_properties(update.server.stop PROPERTIES FIXTURES_CLEANUP update_server LABELS "win;wine")
set_tests_properties(win.update PROPERTIES FIXTURES_REQUIRED update_server
  ENVIRONMENT "NIMBRIL_TEST_SERVER_DIR=${update_server_dir}")

# The packages, built and then installed, used and removed in a Wine prefix of
# their own.
add_test(NAME packaging.build
  COMMAND "${CMAKE_COMMAND}" --build "${CMAKE_BINARY_DIR}" --target packages)
add_test(NAME packaging
  COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/packaging_test.sh" "${CMAKE_BINARY_DIR}/packages"
          "${CMAKE_BINARY_DIR}/packaging-prefix")
set_tests_properties(packaging.build PROPERTIES FIXTURES_SETUP packages LABELS "packaging;wine" TIMEOUT 900)
set_tests_properties(packaging PROPERTIES FIXTURES_REQUIRED packages LABELS "packaging;wine" TIMEOUT 600)
