// GCC's comparison tracing also reports comparisons of floating-point numbers, which
// libFuzzer does not take; these hooks accept and drop them (GCC builds only).
extern "C" {
void __sanitizer_cov_trace_cmpf(float, float) {}
void __sanitizer_cov_trace_cmpd(double, double) {}
}
