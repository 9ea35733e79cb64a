#include "ValorPorExtenso.h"
