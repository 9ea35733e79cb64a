#include "Locale.h"
