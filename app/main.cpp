#include "app/app_runner.h"

int main(int argc, char** argv) { return zeko::app::RunApp(argc, argv); }
