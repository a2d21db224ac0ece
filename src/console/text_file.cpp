#include "console/text_file.h"
