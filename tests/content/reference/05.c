/* Reference solution of task 5, for the checks of its cases; never shown to students. */
#include <stdio.h>

int main(void)
{
    FILE *f = fopen("chisla.bin", "rb");
    if (f == NULL) {
        perror("chisla.bin");
        return 1;
    }
    fseek(f, 0, SEEK_END);
    long broi = ftell(f) / (long)sizeof(int);
    printf("Числа във файла: %ld\n", broi);
    long k;
    printf("K = ");
    if (scanf("%ld", &k) != 1 || k < 1 || k > broi) {
        fprintf(stderr, "Няма такова число.\n");
        fclose(f);
        return 1;
    }
    int x;
    fseek(f, (k - 1) * (long)sizeof(int), SEEK_SET);
    if (fread(&x, sizeof x, 1, f) != 1) {
        fprintf(stderr, "Грешка при четенето.\n");
        fclose(f);
        return 1;
    }
    printf("%d\n", x);
    fclose(f);
    return 0;
}
