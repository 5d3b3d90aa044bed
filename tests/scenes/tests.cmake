# The scene table through the real DLL once per emulated processor: plain where it has neither
# SSE nor 3DNow!, SSE where it has SSE only, and 3DNow! where it has both. One board of each road on Windows NT: host
# set-up on a professional and on a value chip, the set-up engine, the value chip's own set-up, the
# shared core, and the coprocessor on an older and on a newer chip. The whole table runs above.
if(QUIRNDAL_BUILD STREQUAL "sim32")
  set(scene_boards K2 VESTRANE K2_setup VESTRANE2 K4 K2_orbex VESTRANE4_orbex)
  list(TRANSFORM scene_boards PREPEND "Scenes/SceneTable.*/")
  list(TRANSFORM scene_boards APPEND "_Nt")
  list(JOIN scene_boards ":" scene_filter)
  foreach(cpu pentium2 pentium3 athlon)
    add_test(NAME ${label}.SceneTable.on.${cpu} COMMAND ${program} --gtest_filter=${scene_filter})
    set_tests_properties(${label}.SceneTable.on.${cpu} PROPERTIES LABELS ${label}
                         ENVIRONMENT QEMU_CPU=${cpu})
  endforeach()
endif()
