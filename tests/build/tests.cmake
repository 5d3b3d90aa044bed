# The build's own tests: the product DLL's exports and imports, and in the 32-bit tree the loader
# and the exception frames with the trial DLL, once per emulated processor.
get_filename_component(dll_dir ${QUIRNDAL_DLL} DIRECTORY)
target_compile_definitions(${program} PRIVATE QUIRNDAL_DLL_FILE="${QUIRNDAL_DLL}"
                           QUIRNDAL_TRIAL_DLL="${dll_dir}/tests/trial.dll")
if(QUIRNDAL_BUILD STREQUAL "sim32")
  foreach(cpu pentium2 pentium3 athlon)
    add_test(NAME ${label}.TrialDll.on.${cpu} COMMAND ${program} --gtest_filter=TrialDll.*)
    add_test(NAME ${label}.DriverFile.on.${cpu} COMMAND ${program}
             --gtest_filter=DriverFile.LoadsAttachesFindsItsExportsAndUnloads)
    set_tests_properties(${label}.TrialDll.on.${cpu} ${label}.DriverFile.on.${cpu} PROPERTIES
                         LABELS ${label} ENVIRONMENT QEMU_CPU=${cpu})
  endforeach()
endif()
