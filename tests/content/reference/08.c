/* Reference solution of task 8, for the checks of its cases; never shown to students. */
#include <stdio.h>

int main(void)
{
    FILE *f = fopen("ocenki.txt", "r");
    if (f == NULL) {
        perror("ocenki.txt");
        return 1;
    }
    int broi[7] = {0}, x, vsichki = 0, sbor = 0;
    while (fscanf(f, "%d", &x) == 1)
        if (x >= 2 && x <= 6) {
            broi[x]++;
            vsichki++;
            sbor += x;
        }
    fclose(f);
    for (int o = 2; o <= 6; o++) printf("%d: %d%s", o, broi[o], o < 6 ? ", " : "\n");
    printf("Среден успех: %.2f\n", vsichki > 0 ? (double)sbor / vsichki : 0.0);
    return 0;
}
