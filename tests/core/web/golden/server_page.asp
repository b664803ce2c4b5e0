<%@ Language=VBScript CODEPAGE=65001%>
<%
'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
'xxxxxxxxxxxxxx Declarations

dim question(3)
dim responsea(3)
dim responseb(3)
dim responsec(3)
dim responsed(3)
dim responsee(3)
dim question_type(3)
dim qanswer(3)
dim explanation(3)
dim instructions, body, title, id, header, footer, pfile, ccount, expire, ncount
dim db, rs
dim correct, wrong
dim rnumber
dim email, email_to, email_server
dim answer(100)


'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
'xxxxxxxxxx operationalize your global variables
rnumber = 3
id = "12/22/26*9:30:15*AM595000"
instructions = "Answer every question."
title = "Science Quiz"
pfile = "exam.asp"
body = "<body bgcolor=""white"">"
email = "yes"
email_to = "teacher@example.com"
email_server = "smtp.example.com"
password = "sha256:4000000080000000c000000020000000:524521fc67ef13f43a3c1078a246c56e7e9b434c3d8071a04158fddd7d0088d1"
'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
'xxxxxxxxxxxx Question 1

question_type(0) = "TF"
question(0) = "The sky is ""blue""."
responsea(0) = "True"
responseb(0) = "False"
responsec(0) = ""
responsed(0) = ""
responsee(0) = ""
qanswer(0) = "A"
explanation(0) = ""


'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
'xxxxxxxxxxxx Question 2

question_type(1) = "MC"
question(1) = "Which number is prime?"
responsea(1) = "4"
responseb(1) = "6"
responsec(1) = "7"
responsed(1) = "9"
responsee(1) = ""
qanswer(1) = "C"
explanation(1) = "7 has no divisors but 1 and itself."


'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
'xxxxxxxxxxxx Question 3

question_type(2) = "MA"
question(2) = "Which are colours?"
responsea(2) = "Red"
responseb(2) = "Green"
responsec(2) = "Table"
responsed(2) = "Blue"
responsee(2) = "Chair"
qanswer(2) = "ABD"
explanation(2) = "Tables and chairs are furniture."


' engine line 1
%>
