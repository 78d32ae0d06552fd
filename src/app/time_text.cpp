#include "app/time_text.h"
