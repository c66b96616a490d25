/*
 * Entry point: hands only the program's path to runApplication and answers its exit code.
 */
#include "app/application.h"

int main(int, char** argv) { return tq5::runApplication(argv[0]); }
