' POST on a page that mails while the mail server cannot be reached.
Sub CaseRequest()
    HostMailFails = True
    SubmitExam "Ann Lee", "A", "C", "ABD"
End Sub

Sub CaseChecks()
    HostCheck "mail attempted", HostMailAttempts = 1
    HostCheck "nothing sent", HostMailSent = 0
    HostCheck "score still shown", HostShows("Your score: 3 of 3 correct (100.0%).")
    HostCheck "recorded", Not HostShows("could not be recorded")
    HostCheck "one row written", HostWrites = 1
    HostCheck "lock released", Application.Balanced
    HostCheck "page complete", HostShows("</html>")
End Sub
