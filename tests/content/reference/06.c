/* Reference solution of task 6, for the checks of its cases; never shown to students. */
#include <stdio.h>

int main(void)
{
    FILE *f = fopen("temperaturi.txt", "r");
    if (f == NULL) {
        perror("temperaturi.txt");
        return 1;
    }
    int n, denMax = 1, denMin = 1;
    double t, tMax = 0, tMin = 0;
    if (fscanf(f, "%d", &n) != 1 || n < 1) {
        fclose(f);
        return 1;
    }
    for (int i = 1; i <= n; i++) {
        if (fscanf(f, "%lf", &t) != 1) {
            fclose(f);
            return 1;
        }
        /* The first reading sets both extremes, so the starting zeros never compete with it: 5.0
           and 7.0 give a minimum of 5.0, not 0. Strict comparisons keep the earlier day on a tie. */
        if (i == 1 || t > tMax) { tMax = t; denMax = i; }
        if (i == 1 || t < tMin) { tMin = t; denMin = i; }
    }
    fclose(f);
    printf("Най-висока: %.1f (ден %d)\n", tMax, denMax);
    printf("Най-ниска: %.1f (ден %d)\n", tMin, denMin);
    return 0;
}
