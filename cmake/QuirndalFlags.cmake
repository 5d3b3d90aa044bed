# Compiler settings shared by every tree. Both builds must emit the same words, so contraction and
# fast-math stay off everywhere.
set(QUIRNDAL_WARNINGS -Wall -Wextra -Werror)
if(QUIRNDAL_FUZZ)
  # The fuzz tree is built by clang, whose warnings differ from the compilers of the other
  # trees; they are shown but do not stop that build.
  set(QUIRNDAL_WARNINGS -Wall -Wextra)
endif()
set(QUIRNDAL_FLOAT_FLAGS -ffp-contract=off -fno-fast-math)

# Windows callers align the stack to 4 bytes only; code on either side of the DLL boundary must
# not assume more.
if(QUIRNDAL_BUILD STREQUAL "dll" OR QUIRNDAL_BUILD STREQUAL "sim32")
  set(QUIRNDAL_ABI_FLAGS -mincoming-stack-boundary=2)
else()
  set(QUIRNDAL_ABI_FLAGS)
endif()

if(QUIRNDAL_SANITIZE)
  # GCC's undefined-behaviour set leaves out float-to-integer overflow, which NaN and infinities
  # reach; it is named so that such a conversion traps in every sanitized tree.
  set(QUIRNDAL_SANITIZER_FLAGS -fsanitize=address,undefined,float-cast-overflow
                               -fno-sanitize-recover=undefined,float-cast-overflow
                               -fno-omit-frame-pointer)
else()
  set(QUIRNDAL_SANITIZER_FLAGS)
endif()
if(QUIRNDAL_FUZZ)
  # Coverage for libFuzzer in every part; only the fuzz target links the fuzzer's main. The
  # machine declares the driver's entry points with its own types (a handle is a plain pointer
  # there), which clang's function-type check would take for a fault.
  list(APPEND QUIRNDAL_SANITIZER_FLAGS -fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()

# Flags of the driver itself: no exceptions, no RTTI, no runtime start-up code.
set(QUIRNDAL_DRIVER_FLAGS ${QUIRNDAL_WARNINGS} ${QUIRNDAL_FLOAT_FLAGS} ${QUIRNDAL_ABI_FLAGS}
    -fno-exceptions -fno-rtti -fno-threadsafe-statics)
# The optimised driver is built at -O2, not the -O3 of a release build: -O3's cloning, unrolling
# and wider inlining of the many vertex-format instantiations make the DLL about a sixth larger,
# and the benchmarks run no faster for it.
list(APPEND QUIRNDAL_DRIVER_FLAGS $<$<CONFIG:Release>:-O2>)
if(QUIRNDAL_BUILD STREQUAL "dll")
  # A plain i586 processor; the x87 unit does the floating point. No stack probes or guards: they would
  # need the toolchain's runtime.
  list(APPEND QUIRNDAL_DRIVER_FLAGS -march=i586 -mtune=pentiumpro -mfpmath=387
       -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-stack-protector -fno-stack-check
       -mno-stack-arg-probe)
endif()

# Links a 32-bit Windows DLL the way the product is linked: its own entry point, no start-up code,
# no runtime but libgcc's arithmetic helpers, imports only from the system libraries, exports by
# plain names from its .def file. The target's sources must include that .def file. The optional
# second argument is a pattern naming the object files that may hold instructions a plain i586
# processor lacks (by default the driver's processor-specific files).
function(quirndal_windows_dll target)
  set(processor_files "(sse|3dnow|cpu_features)[^/]*$")
  if(ARGC GREATER 1)
    set(processor_files "${ARGV1}")
  endif()
  target_link_options(${target} PRIVATE -nostdlib -static-libgcc -Wl,--disable-auto-import
                      -Wl,--disable-runtime-pseudo-reloc -Wl,-e,_DllInitialize@12
                      -Wl,--enable-stdcall-fixup -Wl,--kill-at
                      # Windows 95 refuses an image that asks for a later system.
                      -Wl,--major-subsystem-version,4 -Wl,--minor-subsystem-version,0
                      -Wl,--major-os-version,4 -Wl,--minor-os-version,0)
  target_link_libraries(${target} PRIVATE msvcrt kernel32 user32 gdi32 advapi32 gcc)
  # What the link took in is checked after it: no dynamic initialisers, no impure runtime parts.
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  target_link_options(${target} PRIVATE -Wl,-Map,${map})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP}
            "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:${target}>,|>" -DMAP=${map}
            "-DPROCESSOR_FILES=${processor_files}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckDllLink.cmake
    VERBATIM)
endfunction()

# Flags of the simulated machine, the tests and the examples.
set(QUIRNDAL_HOST_FLAGS ${QUIRNDAL_WARNINGS} ${QUIRNDAL_FLOAT_FLAGS} ${QUIRNDAL_ABI_FLAGS})
