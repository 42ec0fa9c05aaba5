// The floor of a cold start: a program linked exactly as the game is (the same libraries,
// so the same loading and relocation at start-up) that returns at once.
#include "app/Game.h"

int main(int argc, char**) {
    // Never taken; it keeps the game's code, and with it its libraries, in the program.
    if (argc < 0) return PaperRoute::RunGame(PaperRoute::Options{});
    return 0;
}
