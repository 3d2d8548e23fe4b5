#pragma once

#include "shell/LabelledField.h"
