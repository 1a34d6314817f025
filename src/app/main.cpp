// The program: the command line, then a window or headless run of the scene
// that the start function builds on the stage.
#include "Demo.h"
#include "rt/media/Runtime.h"

int main(int argc, char** argv) { return rt::runProgram(argc, argv, marbek::app::startDemo); }
