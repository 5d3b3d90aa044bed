# The texture-coordinate generation procedures and the per-triangle level estimate on their own:
# texture_gen.cpp over stand-ins for the eye normal, the modelview's inverse and the vertex batch
# (gen_units/), with texture matrices chosen by each test, for values no pixel shows.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB gen_unit_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/gen_units/*.cpp)
  add_executable(test_texture_gen ${gen_unit_tests} ${PROJECT_SOURCE_DIR}/src/texture/texture_gen.cpp
                                  ${PROJECT_SOURCE_DIR}/src/state/error_recorder.cpp
                                  ${PROJECT_SOURCE_DIR}/src/state/matrix_math.cpp)
  target_include_directories(test_texture_gen PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(test_texture_gen PRIVATE ${QUIRNDAL_HOST_FLAGS} ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_options(test_texture_gen PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_libraries(test_texture_gen PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_texture_gen TEST_PREFIX "texture." PROPERTIES LABELS texture
                       DISCOVERY_TIMEOUT 120)
endif()

# The texture image cores on their own: the image, check and level files with the pixel store
# and the rescaler, over a chip of stand-ins whose size and load procedures record what they are
# given (image_units/), for the stored sizes and texels that no board shows yet.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB image_unit_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/image_units/*.cpp)
  add_executable(test_texture_images ${image_unit_tests}
                 ${PROJECT_SOURCE_DIR}/src/texture/texture_image_store.cpp
                 ${PROJECT_SOURCE_DIR}/src/texture/texture_image_checks.cpp
                 ${PROJECT_SOURCE_DIR}/src/texture/texture_levels.cpp
                 ${PROJECT_SOURCE_DIR}/src/pixel/pixel_image.cpp
                 ${PROJECT_SOURCE_DIR}/src/pixel/pixel_store.cpp
                 ${PROJECT_SOURCE_DIR}/src/pixel/pixel_maps.cpp
                 ${PROJECT_SOURCE_DIR}/src/pixel/image_scale.cpp
                 ${PROJECT_SOURCE_DIR}/src/state/error_recorder.cpp
                 ${PROJECT_SOURCE_DIR}/src/driver/byte_tables.cpp)
  target_include_directories(test_texture_images PRIVATE ${PROJECT_SOURCE_DIR}/src
                             ${CMAKE_CURRENT_LIST_DIR}/image_units)
  target_compile_options(test_texture_images PRIVATE ${QUIRNDAL_HOST_FLAGS} ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_options(test_texture_images PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_libraries(test_texture_images PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_texture_images TEST_PREFIX "texture." PROPERTIES LABELS texture
                       DISCOVERY_TIMEOUT 120)
endif()
