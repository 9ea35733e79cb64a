#include "ParadoxFile.h"
