/* Reference solution of task 7, for the checks of its cases; never shown to students. */
#include <stdio.h>

int main(void)
{
    int n;
    while (printf("N = "), scanf("%d", &n) == 1 && n != 0) {
        if (n < 1 || n > 12) continue;
        FILE *f = fopen("tablici.txt", "a");
        if (f == NULL) {
            perror("tablici.txt");
            return 1;
        }
        for (int i = 1; i <= n; i++) {
            for (int j = 1; j <= n; j++) fprintf(f, "%5d", i * j);
            fputc('\n', f);
        }
        fputc('\n', f);
        if (fflush(f) != 0 || fclose(f) != 0) {
            perror("tablici.txt");
            return 1;
        }
    }
    return 0;
}
