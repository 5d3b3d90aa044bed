# Fails when an object of the DLL has a dynamic initialiser or finaliser: the DLL has no start-up
# code to run it, so such a global would silently stay zero. Every global must be constinit.
foreach(object IN LISTS OBJECTS)
  execute_process(COMMAND ${OBJDUMP} -h ${object} OUTPUT_VARIABLE sections RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot read the sections of ${object}")
  endif()
  if(sections MATCHES "[ \t](\\.ctors|\\.dtors|\\.init_array|\\.fini_array|\\.CRT\\$X[CIPT][A-Z]*)[ \t\n.]")
    message(FATAL_ERROR "${object} has a dynamic initialiser (${CMAKE_MATCH_1}): "
                        "make its globals constinit")
  endif()
endforeach()
