/* A library that is no contest plug-in: it lacks _GetInfo. */
extern "C" int _Run(void* window, void* context) {
    (void)window;
    (void)context;
    return 1;
}
