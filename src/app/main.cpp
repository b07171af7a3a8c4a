#include "app/program.h"
#include "platform/toolkit.h"

int main(int argc, char** argv) { return soravel::runMessageLoop(argc, argv, soravel::startProgram); }
