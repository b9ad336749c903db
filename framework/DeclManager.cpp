#include "framework/DeclManager.h"

axDeclManager *declManager = nullptr;
