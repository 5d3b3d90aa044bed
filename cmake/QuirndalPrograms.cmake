# Programs that run on the simulated machine: tests, examples, benchmarks. The same source builds
# against the native library and, in the sim32 tree, against the real DLL.
if(QUIRNDAL_BUILD STREQUAL "sim32")
  if(NOT QUIRNDAL_DLL)
    message(FATAL_ERROR "QUIRNDAL_DLL must name the built QUIRNDAL.dll")
  endif()
  set(QUIRNDAL_DRIVER_FILE "${QUIRNDAL_DLL}")
else()
  set(QUIRNDAL_DRIVER_FILE "$<TARGET_FILE:QUIRNDAL>")
endif()

function(quirndal_program name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE ${QUIRNDAL_HOST_FLAGS} ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_options(${name} PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_libraries(${name} PRIVATE quirndal_machine)
  target_compile_definitions(${name} PRIVATE QUIRNDAL_DRIVER_FILE="${QUIRNDAL_DRIVER_FILE}")
  if(QUIRNDAL_BUILD STREQUAL "native")
    # The driver library resolves its system imports against the simulated machine in the program.
    set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
    add_dependencies(${name} QUIRNDAL)
  endif()
endfunction()
