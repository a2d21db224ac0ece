#include "console/fatal.h"
