#pragma once
#include "models/sharp770/EcrPrgSharp770.h"
