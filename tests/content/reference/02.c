/* Reference solution of task 2, for the checks of its cases; never shown to students. */
#include <stdio.h>

int main(void)
{
    FILE *f = fopen("../danni/chisla.txt", "r");
    if (f == NULL) {
        perror("../danni/chisla.txt");
        return 1;
    }
    int n, x;
    long sbor = 0;
    if (fscanf(f, "%d", &n) != 1 || n < 1) {
        fprintf(stderr, "Няма брой.\n");
        fclose(f);
        return 1;
    }
    for (int i = 0; i < n; i++) {
        if (fscanf(f, "%d", &x) != 1) {
            fprintf(stderr, "Числата са по-малко.\n");
            fclose(f);
            return 1;
        }
        sbor += x;
    }
    fclose(f);
    printf("Сбор: %ld\n", sbor);
    printf("Средно: %.2f\n", (double)sbor / n);
    return 0;
}
