# The threads test once more under ThreadSanitizer. That sanitizer cannot share a program with
# the others, so the driver, the machine and the test kit are built a second time for it, and
# the test loads that copy of the driver.
if(QUIRNDAL_BUILD STREQUAL "native" AND QUIRNDAL_SANITIZE)
  set(tsan_flags -fsanitize=thread -fno-omit-frame-pointer)

  file(GLOB_RECURSE tsan_driver_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp)
  add_library(QUIRNDAL_tsan SHARED EXCLUDE_FROM_ALL ${tsan_driver_sources})
  target_include_directories(QUIRNDAL_tsan PRIVATE ${PROJECT_SOURCE_DIR}/src)
  # The driver side of the address tokens is chosen by the library's export symbol.
  set_target_properties(QUIRNDAL_tsan PROPERTIES DEFINE_SYMBOL QUIRNDAL_EXPORTS)
  target_compile_options(QUIRNDAL_tsan PRIVATE ${QUIRNDAL_DRIVER_FLAGS} ${tsan_flags}
                         -fno-semantic-interposition)
  set(tsan_script ${CMAKE_CURRENT_BINARY_DIR}/QUIRNDAL_tsan.map)
  quirndal_version_script(${PROJECT_SOURCE_DIR}/src/driver/QUIRNDAL.def ${tsan_script})
  target_link_options(QUIRNDAL_tsan PRIVATE ${tsan_flags} -Wl,--version-script=${tsan_script})

  file(GLOB_RECURSE tsan_sim_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sim/*.cpp)
  list(FILTER tsan_sim_sources EXCLUDE REGEX "/os/(loader|exception_frames)\\.cpp$")
  add_library(quirndal_sim_tsan STATIC EXCLUDE_FROM_ALL ${tsan_sim_sources})
  target_include_directories(quirndal_sim_tsan PUBLIC ${PROJECT_SOURCE_DIR}/sim
                             ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(quirndal_sim_tsan PRIVATE ${QUIRNDAL_HOST_FLAGS} ${tsan_flags})
  target_link_libraries(quirndal_sim_tsan PUBLIC Threads::Threads ${CMAKE_DL_LIBS})

  add_executable(test_threads_tsan ${folder}/sharing_threads_native.cpp ${TESTKIT_SOURCES})
  target_include_directories(test_threads_tsan PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(test_threads_tsan PRIVATE ${QUIRNDAL_HOST_FLAGS} ${tsan_flags})
  target_link_options(test_threads_tsan PRIVATE ${tsan_flags})
  target_link_libraries(test_threads_tsan PRIVATE
                        "$<LINK_LIBRARY:WHOLE_ARCHIVE,quirndal_sim_tsan>" ${QUIRNDAL_GTEST_MAIN})
  target_compile_definitions(test_threads_tsan PRIVATE
                             QUIRNDAL_DRIVER_FILE="$<TARGET_FILE:QUIRNDAL_tsan>")
  set_target_properties(test_threads_tsan PROPERTIES ENABLE_EXPORTS ON)
  add_dependencies(test_threads_tsan QUIRNDAL_tsan)
  set_target_properties(test_threads_tsan PROPERTIES EXCLUDE_FROM_ALL OFF)
  # A report of the sanitizer fails the run.
  add_test(NAME threads.tsan COMMAND test_threads_tsan)
  set_tests_properties(threads.tsan PROPERTIES LABELS threads
                       ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1 exitcode=66")
endif()
