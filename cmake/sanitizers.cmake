# How the sanitized tests run: the options of AddressSanitizer, LeakSanitizer
# and UndefinedBehaviorSanitizer, set on every test of a sanitized tree so
# that "ctest" in that tree runs them exactly as scripts/test.sh does. Any
# report ends the test that raised it.
#
# BRIVEL_SANITIZER_ENV is what a test gets; BRIVEL_SANITIZER_ENV_FULL_STACKS
# is for the tests that draw Qt Quick's images (the QML test documents and
# the program's --smoke check), whose leaks of Qt's own need the stacks in full.
#
# Qt Quick 6.4 keeps its image cache past the end of the event loop and never
# frees the decoded images in it, nor the textures made from them.
# tests/lsan.supp names the functions that own those leaks. They are found
# only on full stacks: the frame-pointer stacks of fast unwinding end one or
# two frames inside Qt (built without frame pointers), often in functions
# without a name, so those leaks could then only be told from the console's
# own by suppressing whole Qt libraries, which would hide ours as well.
# Sixteen frames reach those functions from every allocation of theirs (at
# most twelve were seen); a deeper one would show up as a reported leak,
# never as a hidden one. Full stacks cost the time of an unwinding at every
# allocation (six times a test's own time), so the tests that draw no
# image keep the fast stacks: nothing is suppressed on those, a leak of Qt's
# would fail them, and a leak of the console's own is named all the same
# (its frames have their frame pointers). asan_reports_planted_leak proves it
# with either kind of stack.
#
# The sanitizers do not follow glibc's dynamic thread-local blocks
# (intercept_tls_get_addr=0): with this glibc their record of those blocks
# can hold a stale entry (seen: address 0x12448, 32 GiB long), and the leak
# check's tracer crashed on it at exit, most often in tst_backend. The blocks
# are heap memory reached from each thread's own TLS, which is still scanned:
# a leak is not hidden by this, at worst one would be reported falsely.
set(_supp ${CMAKE_SOURCE_DIR}/tests)
set(_asan "detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0:suppressions=${_supp}/asan.supp")
set(_others
    "LSAN_OPTIONS=suppressions=${_supp}/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${_supp}/ubsan.supp")
set(BRIVEL_SANITIZER_ENV "ASAN_OPTIONS=${_asan}" ${_others})
set(BRIVEL_SANITIZER_ENV_FULL_STACKS
    "ASAN_OPTIONS=${_asan}:fast_unwind_on_malloc=0:malloc_context_size=16" ${_others})
unset(_supp)
unset(_asan)
unset(_others)
