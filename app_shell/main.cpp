/*
 * Passes the process's arguments to AppDelegate and returns its exit status.
 */
#include "app_shell/app_delegate.h"

int main(int argc, char** argv) {
    return AppDelegate::main(argc, argv);
}
