// Settings the sanitizers' run-time asks the program for, in a build with
// AddressSanitizer. Nothing calls these functions of ours, so the linker would leave
// this file out of a program: the build names them to it (CMakeLists.txt).

#if defined(__SANITIZE_ADDRESS__)

/// freeglut's input-device setup drops what libXi hands it; nothing of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libXi.so\n";
}

/// The sanitizers follow thread-local storage handed out by __tls_get_addr, and with
/// the audio libraries loaded (OpenAL brings in libasound, which has some) they note a
/// garbage range for the main thread in some runs: the leak check at exit then dies
/// reading it ("Tracer caught signal 11"). Left alone, that storage is not scanned;
/// the threads' stacks and their static TLS still are.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

#endif
