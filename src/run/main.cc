#include "run/run.h"

int main() { return drawdown::Run(); }
