/*
 * Sets up memory handling first, then returns app::Run's status.
 */
#include "app/App.h"
#include "engine/core/Memory.h"

int main(int argc, char** argv) {
    eng::GiveLargeBlocksBack();
    return app::Run(argc, argv);
}
