/*
 * Hands the command line to the shared benchmark runner and returns its status.
 */
#include "bench/figures.h"

int main(int argc, char** argv) { return bench::runFigures(argc, argv); }
