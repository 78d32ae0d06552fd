#include "app/text_files.h"
