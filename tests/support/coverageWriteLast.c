/* coverageWriteLast: linked into every program of a coverage build (scripts/coverage) so that the
 * coverage profile is written after everything else at process exit, static destructors
 * included. The profile runtime's own writer is an atexit handler that it registers from its
 * static initialiser, which runs after those of the program's units (its library comes last on
 * the link line), so it would run before their destructors and record none of them. Defining
 * __llvm_profile_runtime keeps that writer out; a destructor function runs after every atexit
 * handler and static destructor. */
int __llvm_profile_runtime = 0;
void __llvm_profile_initialize_file(void);
int __llvm_profile_write_file(void);

__attribute__((destructor)) static void writeProfileLast(void) {
    __llvm_profile_initialize_file();
    __llvm_profile_write_file();
}
