#pragma once
#include "shell/frame/MainFrame.h"
