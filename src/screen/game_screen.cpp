#include "screen/game_screen.h"
