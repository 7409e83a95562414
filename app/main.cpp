#include <cstdio>

int main() {
    std::puts("tavrix");
    return 0;
}
