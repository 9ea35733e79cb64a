#include "MemTableModel.h"
