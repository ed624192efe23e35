/*
 * Starts the application, with the window made when applicationMain calls the lambda.
 */
#include "application.h"
#include "mainwindow.h"

int main(int argc, char *argv[])
{
    return platform::applicationMain(argc, argv, [] { return loadMainWindow(); });
}
