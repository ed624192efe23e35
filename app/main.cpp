/*
 * Hands applicationMain a callable that makes the window and its delegate.
 */
#include "mainwindow.h"
#include "platform/application.h"

int main(int argc, char *argv[])
{
    return platform::applicationMain(argc, argv, [] { return loadMainWindow(); });
}
