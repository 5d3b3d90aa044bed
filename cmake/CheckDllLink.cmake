# Checks a linked Windows DLL against what the product may contain, after the link:
# - no object of it has a dynamic initialiser or finaliser: the DLL has no start-up code to run
#   it, so such a global would silently stay zero (every global must be constinit);
# - of the compiler's runtime only the pure arithmetic helpers of libgcc came in: nothing that
#   needs start-up code, threads, the stack probe or processor detection;
# - it runs on a plain i586 processor: SSE, 3DNow!, MMX and the later i686 instructions (cmov,
#   fcomi, fcmov) stand only in the processor-specific files, whose procedures the probe selects.
# OBJECTS: the object files, separated by "|"; PROCESSOR_FILES: a pattern naming the
# processor-specific ones.
string(REPLACE "|" ";" OBJECTS "${OBJECTS}")
foreach(object IN LISTS OBJECTS)
  execute_process(COMMAND ${OBJDUMP} -h ${object} OUTPUT_VARIABLE sections RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot read the sections of ${object}")
  endif()
  if(sections MATCHES "[ \t](\\.ctors|\\.dtors|\\.init_array|\\.fini_array|\\.CRT\\$X[CIPT][A-Z]*)[ \t\n.]")
    message(FATAL_ERROR "${object} has a dynamic initialiser (${CMAKE_MATCH_1}): "
                        "make its globals constinit")
  endif()
  get_filename_component(file ${object} NAME)
  if(NOT file MATCHES "${PROCESSOR_FILES}")
    execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${object} OUTPUT_VARIABLE code
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cannot disassemble ${object}")
    endif()
    if(code MATCHES "\t([a-z0-9]+ +[^\n]*%x?mm[0-7][^\n]*|(cmov|fcomi|fucomi|fcmov|femms|pf|pi2f|prefetch|[lsm]fence|movnt|[ls]dmxcsr)[a-z0-9]*( [^\n]*)?)\n")
      message(FATAL_ERROR "${object} uses \"${CMAKE_MATCH_1}\", which a plain i586 processor lacks: "
                          "such code belongs in a processor-specific file, chosen by the probe")
    endif()
  endif()
endforeach()

file(READ ${MAP} map)
string(REGEX MATCHALL "libgcc[a-z_]*\\.a\\(([^)]+)\\)" members "${map}")
list(REMOVE_DUPLICATES members)
foreach(member IN LISTS members)
  if(member MATCHES "\\((_chkstk|_chkstk_ms|_clear_cache|_trampoline|__main|_ctors|_eprintf|gthr-win32|cpuinfo|enable-execute-stack|emutls)[^)]*\\)"
     OR member MATCHES "^libgcc_")
    message(FATAL_ERROR "the DLL pulls ${member} from the compiler's runtime, which is not a pure "
                        "helper; find the code that needs it")
  endif()
endforeach()
