// Program entry.
#include <cstdio>

int main() {
  std::puts("Vantorel: the game is not built yet.");
  return 0;
}
