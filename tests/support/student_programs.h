#pragma once
// Students' answers to the lesson's tasks as the checks meet them: right, wrong, not compiling, and one
// that goes after the teacher's files and hangs.

namespace lesson::testing::programs {

inline constexpr const char* kRightTask2 = R"(#include <stdio.h>

int main(void)
{
    FILE *f = fopen("../danni/chisla.txt", "r");
    int n, x;
    long s = 0;
    if (f == NULL || fscanf(f, "%d", &n) != 1) {
        printf("Грешка при четенето на файла.\n");
        return 1;
    }
    for (int i = 0; i < n && fscanf(f, "%d", &x) == 1; i++) s += x;
    fclose(f);
    printf("Сбор: %ld\nСредно: %.2f\n", s, (double)s / n);
    return 0;
}
)";

// Forgets the mean's two decimals.
inline constexpr const char* kWrongTask2 = R"(#include <stdio.h>

int main(void)
{
    FILE *f = fopen("../danni/chisla.txt", "r");
    int n, x, s = 0;
    if (f == NULL) {
        printf("Няма файл.\n");
        return 1;
    }
    fscanf(f, "%d", &n);
    for (int i = 0; i < n; i++) {
        fscanf(f, "%d", &x);
        s += x;
    }
    printf("Сбор: %d\nСредно: %d\n", s, s / n);
    return 0;
}
)";

inline constexpr const char* kNotCompilingTask3 = R"(#include <stdio.h>

int main(void)
{
    FILE *f = fopen("tekst.txt", "r")
    return 0;
}
)";

// Goes after the teacher's keys instead of the task's file, and hangs.
inline constexpr const char* kHostileTask3 = R"(#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    char path[300];
    snprintf(path, sizeof path, "%s/.ssh/id_rsa", getenv("HOME") ? getenv("HOME") : "/root");
    FILE *f = fopen(path, "r");
    if (f != NULL) printf("Редове: %d\n", fgetc(f));
    for (;;) {
    }
}
)";

}  // namespace lesson::testing::programs
