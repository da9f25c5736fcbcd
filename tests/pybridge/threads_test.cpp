#include "bridgetest.h"
